// The New Agent Wizard's last answers, kept in the settings store so that the
// next run starts from them.
#pragma once

#include "aids/AgentScript.h"
#include "platform/Registry.h"

inline constexpr const char* kWizardKey = "Software\\Zizuzudi Zodu\\Orvo\\New Agent Wizard";

// Overwrites each field of choices that the store holds a usable value for;
// a family other than 2 or 3, a genus outside its family, a species beyond
// kMaxSpecies, a CA or an event number outside its list, and an event
// stored twice, are passed over. False when nothing is
// stored.
bool LoadWizardChoices(const TRegistry& registry, TAgentWizardChoices& choices);
// Writes every field; the store is committed with the other settings at exit.
bool SaveWizardChoices(TRegistry& registry, const TAgentWizardChoices& choices);
