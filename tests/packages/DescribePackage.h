// A package's blocks as text, for comparing two packages: one line a block,
// "TYPE name: tags" with tags "key=value" in stored order, integers first;
// raw blocks as "TYPE name: <data>".
#pragma once

#include "packages/AgentClasses.h"

#include <string>

inline std::string DescribePackage(const TPRAYFile& file) {
    std::string text;
    for (int i = 0; i < file.Count(); ++i) {
        const TPRAYBlock& block = file.Block(i);
        text += block.Type() + " " + block.Name() + ":";
        if (auto* tagged = dynamic_cast<const TStandardPRAYBlock*>(&block)) {
            for (const TPRAYIntegerTag& tag : tagged->IntegerTags())
                text += " " + tag.name + "=" + std::to_string(tag.value);
            for (const TPRAYStringTag& tag : tagged->StringTags())
                text += " " + tag.name + "=" + tag.value;
        } else {
            text += " <" + static_cast<const TNullPRAYBlock&>(block).Data() + ">";
        }
        text += "\n";
    }
    return text;
}
