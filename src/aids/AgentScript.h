// The starting script of a new agent, written from the New Agent Wizard's
// answers: the install part that creates and sets up the agent, one empty
// script per chosen event and the removal script.
#pragma once

#include <string>
#include <vector>

// The games keep a classifier's species in 16 bits.
inline constexpr int kMaxSpecies = 65535;

struct TAgentWizardChoices {
    // The classifier numbers; family and genus are -1 while none is chosen.
    int family = -1;
    int genus = -1;
    int species = 0; // 0 to kMaxSpecies
    int accg = 0;
    int aero = 0;
    int elas = 0;
    int fric = 0;
    int perm = 0;
    int bioenergy = 0;
    int plane = 5000;
    int ca = -1; // position in CANames(); -1 for none
    int attr = 0;
    int bhvr = 0;
    // Texts of EventNames() entries, in the order they were added.
    std::vector<std::string> events;
};

// The event number of an entry of EventNames(): its position; -1 when the
// text is no entry.
int EventNumber(const std::string& entry);

// date: today in the user's short date format.
std::vector<std::string> GenerateAgentScript(const TAgentWizardChoices& choices,
                                             const std::string& date);
