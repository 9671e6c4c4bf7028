// A shown main window for window tests, with a recording message sink and an
// empty machine registry (no installed games).
#pragma once

#include "platform/Registry.h"
#include "platform/RegistryTree.h"
#include "shell/ui/Unit1.h"
#include "support/RecordingMessageSink.h"

#include <QtTest>

#include <memory>

struct TMainFormFixture {
    TMainFormFixture() {
        SetMachineRegistry(&machine);
        main = std::make_unique<TOrvoMainForm>();
        main->resize(900, 700);
        main->show();
    }
    ~TMainFormFixture() {
        main.reset();
        SetMachineRegistry(nullptr);
    }
    bool Exposed() { return QTest::qWaitForWindowExposed(main.get()); }

    TRecordingMessageSink sink;
    TRegistryTree machine;
    std::unique_ptr<TOrvoMainForm> main;
};
