#include "caos/KeywordReference.h"

#include "base/AsciiCase.h"

std::vector<std::string> CategoryKeywordNames(const TSyntaxData& data, int category) {
    std::vector<std::string> names;
    if (category < 0 || category >= static_cast<int>(kReferenceCategories.size()))
        return names;
    const bool commands = category == kCommandCategory;
    const TValueType wanted =
        category > kNonCommandCategory ? TypeFromName(kReferenceCategories[category]) : vtUnknown;
    for (int i = 1; i <= data.RecordCount(); ++i) {
        const TKeywordInfo& record = data.Record(i);
        if (commands != (record.resultType == vtCommand))
            continue;
        if (category <= kNonCommandCategory || record.resultType == wanted)
            names.push_back(record.name);
    }
    return names;
}

TValueType CategoryLookupContext(int category) {
    return category == kCommandCategory ? vtCommand : vtNonCommand;
}

std::string KeywordDescriptionText(const TKeywordInfo& keyword) {
    std::string text = "Keyword: " + keyword.name + "\n";
    text += "Long Desc: " + keyword.longDescription + "\n";
    text += "Short Desc: " + keyword.shortDescription + "\n";
    text += std::string("Return Type: ") + TypeName(keyword.resultType) + "\n";
    text += "\n";
    text += "It has " + std::to_string(keyword.parameterCount) + " parameters.\n";
    for (size_t i = 0; i < keyword.parameters.size(); ++i) {
        const TKeywordParameter& parameter = keyword.parameters[i];
        text += "\nParam " + std::to_string(i + 1) + " is named " + parameter.name +
                " and of type " + TypeName(parameter.type) + ".\n";
    }
    return text;
}

std::string DescribeAllRecords(const TSyntaxData& data, std::string_view name) {
    const std::string wanted = LowerAscii(name);
    std::string text;
    for (int i = 1; i <= data.RecordCount(); ++i)
        if (data.Record(i).name == wanted)
            text += KeywordDescriptionText(data.Record(i));
    return text;
}

bool NameMatchesFilter(std::string_view name, std::string_view filter) {
    if (filter.size() > name.size())
        return false;
    const std::string lowerName = LowerAscii(name);
    const std::string lowerFilter = LowerAscii(filter);
    return lowerName.find(lowerFilter) != std::string::npos;
}
