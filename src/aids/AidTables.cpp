#include "aids/AidTables.h"

#include <cstdlib>

namespace {

// Entries of a numbered list that carry a name; the others are the number alone.
const char* const kNamedEvents[] = {
    "0 Deactivate",
    "1 Activate 1",
    "2 Activate 2",
    "3 Hit Called",
    "4 Pickup",
    "5 Drop",
    "6 Collision",
    "7 Bump",
    "9 Timer",
    "12 Eat",
    "13 Start Hold Hands",
    "14 Stop Hold Hands",
    "16 Quiescent on Agents",
    "17 Activate 1 on Agents",
    "18 Activate 2 on Agents",
    "19 Deactivate on Agents",
    "20 Approach on Agents",
    "21 Retreat on Agents",
    "22 Pickup on Agents",
    "23 Drop on Agents",
    "24 Need on Agents",
    "25 Rest on Agents",
    "26 West on Agents",
    "27 East on Agents",
    "28 Eat on Agents",
    "29 Hit on Agents",
    "30 Undefined on Agents",
    "31 Undefined on Agents",
    "32 Quiescent on Creatures",
    "33 Activate 1 on Creatures",
    "34 Activate 2 on Creatures",
    "35 Deactivate on Creatures",
    "36 Approach on Creatures",
    "37 Retreat on Creatures",
    "38 Pickup on Creatures",
    "39 Drop on Creatures",
    "40 Need on Creatures",
    "41 Rest on Creatures",
    "42 West on Creatures",
    "43 East on Creatures",
    "44 Eat on Creatures",
    "45 Hit on Creatures",
    "46 Undefined on Creatures",
    "47 Undefined on Creatures",
    "64 Flinch",
    "65 Lay Egg",
    "66 Sneeze",
    "67 Cough",
    "68 Shiver",
    "69 Sleep",
    "70 Fainting",
    "71 Unassigned",
    "72 Die Special",
    "73 Raw Key Down",
    "74 Raw Key Up",
    "75 Raw Mouse Move",
    "76 Raw Mouse Down",
    "77 Raw Mouse Up",
    "78 Raw Mouse Wheel",
    "79 Raw Translated Char",
    "92 UI Mouse Down",
    "101 Pointer Activate 1",
    "102 Pointer Activate 2",
    "103 Pointer Deactivate",
    "104 Pointer Pickup",
    "105 Pointer Drop",
    "110 Pointer Port Select",
    "111 Pointer Port Connect",
    "112 Pointer Port Disconnect",
    "113 Pointer Port Cancel",
    "114 Pointer Port Error",
    "116 Pointer Clicked Background",
    "117 Pointer Action Dispatch",
    "118 Connection Break",
    "120 Selected Creature Changed",
    "121 Vehicle Pickup",
    "122 Vehicle Drop",
    "123 Window Resized",
    "124 Got Carried Agent",
    "125 Lost Carried Agent",
    "126 Make Speech Bubble",
    "127 Life Event",
    "128 World Loaded",
};

const char* const kNamedChemicals[] = {
    "0 None",
    "1 Lactate",
    "2 Pyruvate",
    "3 Glucose",
    "4 Glycogen",
    "5 Starch",
    "6 Fatty Acid",
    "7 Cholesterol",
    "8 Triglyceride",
    "9 Adipose tissue",
    "10 Fat",
    "11 Muscle tissue",
    "12 Protein",
    "13 Amino Acid ",
    "17 Downatrophin",
    "18 Upatrophin",
    "24 Dissolved carbon dioxide",
    "25 Urea",
    "26 Ammonia",
    "29 Air",
    "30 Oxygen ",
    "33 Water",
    "34 Energy",
    "35 ATP",
    "36 ADP",
    "39 Arousal Potential",
    "40 Mating Pheromone",
    "41 Opposite Sex Pheromone",
    "46 Oestrogen",
    "48 Progesterone",
    "53 Testosterone",
    "54 Inhibin",
    "66 Heavy Metals",
    "67 Cyanide",
    "68 Belladonna",
    "69 Geddonase",
    "70 Glycotoxin",
    "71 Sleep toxin",
    "72 Fever toxin",
    "73 Histamine A",
    "74 Histamine B",
    "75 Alcohol",
    "78 ATP decoupler",
    "79 Carbon monoxide",
    "80 Fear toxin",
    "81 Muscle toxin",
    "82 Antigen 0",
    "83 Antigen 1",
    "84 Antigen 2",
    "85 Antigen 3",
    "86 Antigen 4",
    "87 Antigen 5",
    "88 Antigen 6",
    "89 Antigen 7",
    "90 Wounded",
    "92 Medicine one",
    "93 Anti-oxidant",
    "94 Prostaglandin",
    "95 EDTA",
    "96 Sodium thiosulphite",
    "97 Arnica",
    "98 Vitamin E",
    "99 Vitamin C",
    "100 Antihistamine",
    "102 Antibody 0",
    "103 Antibody 1",
    "104 Antibody 2",
    "105 Antibody 3",
    "106 Antibody 4",
    "107 Antibody 5",
    "108 Antibody 6",
    "109 Antibody 7",
    "112 Anabolic steroid",
    "113 Pistle",
    "114 Insulin",
    "115 Glycolase",
    "116 Dehydrogenase",
    "117 Adrenaline",
    "118 Grendel nitrate",
    "119 Ettin nitrate",
    "121 Protease",
    "124 Activase",
    "125 Life",
    "127 Injury",
    "128 Stress",
    "131 Pain backup",
    "132 Hunger for protein backup",
    "133 Hunger for carb backup",
    "134 Hunger for fat backup",
    "135 Coldness backup",
    "136 Hotness backup",
    "137 Tiredness backup",
    "138 Sleepiness backup",
    "139 Loneliness backup",
    "140 Crowdedness backup",
    "141 Fear backup",
    "142 Boredom backup",
    "143 Anger backup",
    "144 Sex drive backup",
    "145 Comfort drive backup",
    "148 Pain",
    "149 Hunger for protein",
    "150 Hunger for carb",
    "151 Hunger for fat",
    "152 Coldness",
    "153 Hotness",
    "154 Tiredness",
    "155 Sleepiness",
    "156 Loneliness",
    "157 Crowded",
    "158 Fear",
    "159 Boredom",
    "160 Anger",
    "161 Sex Drive",
    "162 Comfort drive",
    "165 CA Sound",
    "166 CA Light",
    "167 CA Heat",
    "168 CA Water (from the sky)",
    "169 CA Nutrient (plants)",
    "170 CA Water (bodies of)",
    "171 CA Protein",
    "172 CA Carbohydrate",
    "173 CA Fat",
    "174 CA Flowers",
    "175 CA Machinery",
    "176 CA smell 11",
    "177 CA Norn smell",
    "178 CA Grendel smell",
    "179 CA Ettin smell",
    "180 CA Norn home smell",
    "181 CA Grendel home smell",
    "182 CA Ettin home smell",
    "183 CA smell 18",
    "184 CA smell 19",
    "187 Stress (high H4C)",
    "188 Stress (high H4P)",
    "189 Stress (high H4F)",
    "190 Stress (high Anger)",
    "191 Stress (high Fear)",
    "192 Stress (high Pain)",
    "193 Stress (high Tired)",
    "194 Stress (high Sleep)",
    "195 Stress (high Crowded)",
    "198 Disappointment",
    "199 Up",
    "200 Down",
    "201 Exit",
    "202 Enter",
    "203 Wait",
    "204 Reward",
    "205 Punishment",
    "206 Brain chemical 9",
    "207 Brain chemical 10",
    "208 Brain chemical 11",
    "209 Brain chemical 12",
    "210 Brain chemical 13",
    "211 Brain chemical 14",
    "212 Pre - REM",
    "213 REM",
};

template <size_t N>
std::vector<std::string> NumberedList(int count, const char* const (&named)[N]) {
    std::vector<std::string> list;
    list.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        list.push_back(std::to_string(i));
    for (const char* entry : named)
        list[static_cast<size_t>(std::atoi(entry))] = entry;
    return list;
}

} // namespace

const std::vector<std::string>& FamilyNames() {
    static const std::vector<std::string> names = {"Family 2", "Family 3"};
    return names;
}

const std::vector<std::string>& GenusNames(int family) {
    static const std::vector<std::string> family2 = {
        "0 None",
        "1 Hand",
        "2 Door",
        "3 Seed",
        "4 Good Plant",
        "5 Bad Plant",
        "6 Leaf",
        "7 Flower",
        "8 Good Fruit",
        "9 Bad Fruit",
        "10 Detritus",
        "11 Food",
        "12 Buttons and Switches",
        "13 Good Bug",
        "14 Bad Bug",
        "15 Good Critter",
        "16 Bad Critter",
        "17 Nest",
        "18 Agent Egg",
        "19 Weather",
        "20 Bad",
        "21 Toy",
        "22 Incubator",
        "23 Vendors",
        "24 Tools",
        "25 Potions",
    };
    static const std::vector<std::string> family3 = {
        "0 None",         "1 Lifts",     "2 Teleporters",  "3 Machinery (fixed, non-movable)",
        "4 Creature Egg", "5 Norn Home", "6 Grendel Home", "7 Ettin Home",
        "8 Gadgets",
    };
    static const std::vector<std::string> none;
    if (family == 2)
        return family2;
    if (family == 3)
        return family3;
    return none;
}

const std::vector<std::string>& CANames() {
    static const std::vector<std::string> names = {
        "0 <not used> ",  "1 Light ",          "2 Heat ",
        "3 Water",        "4 Nutrients ",      "5 Bodies of Water",
        "6 Protein ",     "7 Carbohydrate ",   "8 Fat ",
        "9 <not used> ",  "10 Machinery ",     "11 <not used> ",
        "12 Norns ",      "13 Grendels ",      "14 Ettins ",
        "15 Norn homes ", "16 Grendel hones ", "17 Ettin homes ",
    };
    return names;
}

const std::vector<std::string>& EventNames() {
    static const std::vector<std::string> names = NumberedList(129, kNamedEvents);
    return names;
}

const std::vector<std::string>& ChemicalNames() {
    static const std::vector<std::string> names = NumberedList(256, kNamedChemicals);
    return names;
}

const std::vector<TFlagBit>& AttributeFlags() {
    static const std::vector<TFlagBit> flags = {
        {"CheckBox1", "Carryable", 1, false,
         "Can be pickuped up by things other than creatures, vehicles and the pointer."},
        {"CheckBox2", "Mouseable", 2, true, "Can be picked up by the mouse."},
        {"CheckBox3", "Activateable", 4, false, "Can be activated using the mouse."},
        {"CheckBox4", "Greedy Cabin", 8, false,
         "When set on a vehicle, it will automatically pick up things dropped in its cabin."},
        {"CheckBox5", "Invisible", 16, false, "This agent is invisible to Creatures."},
        {"CheckBox6", "Floatable", 32, false, "Agent floats relative to the screen."},
        {"CheckBox7", "Suffer Collisions", 64, false, "Will collide with room boundaries."},
        {"CheckBox8", "Suffer Physics", 128, true,
         "Agent falls with proper physics, including gravity, air resistance and friction. "
         "Otherwise, it simply moves with velocity."},
        {"CheckBox9", "Camera Shy", 256, false,
         "Agent can't been seen on a remote camera or photograph. For vehicles, the contents are "
         "shy as well."},
        {"CheckBox10", "Open Air Cabin", 512, false,
         "When set on a vehicle, it allows creatures too see and activate its passengers. The "
         "default behaviour is that they can't."},
    };
    return flags;
}

const std::vector<TFlagBit>& PermissionFlags() {
    static const std::vector<TFlagBit> flags = {
        {"CheckBox11", "Activate 1", 1, false, ""}, {"CheckBox12", "Activate 2", 2, false, ""},
        {"CheckBox13", "Deactivate", 4, false, ""}, {"CheckBox15", "Hit", 8, false, ""},
        {"CheckBox16", "Eat", 16, false, ""},       {"CheckBox14", "Pick up", 32, false, ""},
    };
    return flags;
}

int FlagSum(const std::vector<TFlagBit>& flags, const std::vector<bool>& checked) {
    int sum = 0;
    for (size_t i = 0; i < flags.size() && i < checked.size(); ++i)
        if (checked[i])
            sum += flags[i].value;
    return sum;
}
