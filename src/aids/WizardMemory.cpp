#include "aids/WizardMemory.h"

#include "aids/AidTables.h"

#include <algorithm>
#include <sstream>

namespace {

// The whole-number fields under their value names.
struct TNumberField {
    const char* name;
    int TAgentWizardChoices::*field;
};

const TNumberField kNumbers[] = {
    {"ACCG", &TAgentWizardChoices::accg},        {"AERO", &TAgentWizardChoices::aero},
    {"ELAS", &TAgentWizardChoices::elas},        {"FRIC", &TAgentWizardChoices::fric},
    {"PERM", &TAgentWizardChoices::perm},        {"Bioenergy", &TAgentWizardChoices::bioenergy},
    {"Plane", &TAgentWizardChoices::plane},      {"Attributes", &TAgentWizardChoices::attr},
    {"Permissions", &TAgentWizardChoices::bhvr},
};

bool ReadNumber(const TRegistry& registry, const char* name, int& out) {
    int32_t value = 0;
    if (registry.ReadInteger(kWizardKey, name, value) != TRegRead::Ok)
        return false;
    out = value;
    return true;
}

bool InList(int position, const std::vector<std::string>& list) {
    return position >= 0 && position < static_cast<int>(list.size());
}

// "1,9": the event numbers in the order they were added.
std::string EventNumbers(const std::vector<std::string>& events) {
    std::string text;
    for (const std::string& event : events)
        text += (text.empty() ? "" : ",") + std::to_string(EventNumber(event));
    return text;
}

std::vector<std::string> EventsOf(const std::string& numbers) {
    std::vector<std::string> events;
    std::istringstream in(numbers);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (item.empty() || item.size() > 3 ||
            item.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const int number = std::stoi(item);
        if (!InList(number, EventNames()))
            continue;
        // Twice the same event would give two scripts of one number.
        const std::string& event = EventNames()[static_cast<size_t>(number)];
        if (std::find(events.begin(), events.end(), event) == events.end())
            events.push_back(event);
    }
    return events;
}

} // namespace

bool LoadWizardChoices(const TRegistry& registry, TAgentWizardChoices& choices) {
    if (!registry.KeyExists(kWizardKey))
        return false;
    for (const TNumberField& number : kNumbers)
        ReadNumber(registry, number.name, choices.*number.field);
    int species = 0;
    if (ReadNumber(registry, "Species", species) && species >= 0 && species <= kMaxSpecies)
        choices.species = species;
    int family = 0;
    int genus = 0;
    if (ReadNumber(registry, "Family", family) && (family == 2 || family == 3)) {
        choices.family = family;
        if (ReadNumber(registry, "Genus", genus) && InList(genus, GenusNames(family)))
            choices.genus = genus;
        else
            choices.genus = -1;
    }
    int ca = -1;
    if (ReadNumber(registry, "CA", ca) && (ca == -1 || InList(ca, CANames())))
        choices.ca = ca;
    std::string events;
    if (registry.ReadString(kWizardKey, "Events", events) == TRegRead::Ok)
        choices.events = EventsOf(events);
    return true;
}

bool SaveWizardChoices(TRegistry& registry, const TAgentWizardChoices& choices) {
    if (!registry.CreateKey(kWizardKey))
        return false;
    bool ok = registry.WriteInteger(kWizardKey, "Family", choices.family) &&
              registry.WriteInteger(kWizardKey, "Genus", choices.genus) &&
              registry.WriteInteger(kWizardKey, "Species", choices.species) &&
              registry.WriteInteger(kWizardKey, "CA", choices.ca) &&
              registry.WriteString(kWizardKey, "Events", EventNumbers(choices.events));
    for (const TNumberField& number : kNumbers)
        ok = ok && registry.WriteInteger(kWizardKey, number.name, choices.*number.field);
    return ok;
}
