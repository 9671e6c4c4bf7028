#include "support/ui/SessionFixture.h"

#include "support/TestPaths.h"

#include <QtTest>

TSessionFixture::TSessionFixture() : session(user, machine, BuiltProgramDir()), dialogs(session) {
    session.SetMessageSink(&sink);
    session.SetDocumentKinds(&kinds);
}

TSessionFixture::~TSessionFixture() {
    main.reset();
    session.SetDocumentKinds(nullptr);
}

bool TSessionFixture::MakeMainWindow(QSize size) {
    main = std::make_unique<TOrvoMainForm>(session);
    main->resize(size);
    main->show();
    return QTest::qWaitForWindowExposed(main.get());
}
