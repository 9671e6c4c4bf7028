// The fixed choices of the authoring aids: agent families and genera, the
// creature-attracting smells, the event and chemical numbers with their
// names, and the attribute and creature-permission bits.
#pragma once

#include <string>
#include <vector>

// Position p of the list is the family number p + 2.
const std::vector<std::string>& FamilyNames();
// The genera of family 2 or 3, position = genus number; empty for others.
const std::vector<std::string>& GenusNames(int family);
// Position = CA number; most entries end in a blank, which is part of them.
const std::vector<std::string>& CANames();
// 129 entries, position = event number: the number, or the number and a name.
const std::vector<std::string>& EventNames();
// 256 entries, position = chemical number, written like the events.
const std::vector<std::string>& ChemicalNames();

// One check box of a set of bits.
struct TFlagBit {
    const char* control;
    const char* caption;
    int value;
    bool defaultOn;
    const char* hint; // empty for none
};

// The "attr" bits, Carryable (1) to Open Air Cabin (512).
const std::vector<TFlagBit>& AttributeFlags();
// The "bhvr" bits, in the order the check boxes stand.
const std::vector<TFlagBit>& PermissionFlags();

// The sum of the values whose box is checked; checked[i] belongs to flags[i].
int FlagSum(const std::vector<TFlagBit>& flags, const std::vector<bool>& checked);
