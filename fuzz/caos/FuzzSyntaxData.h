// A small keyword set for the fuzz targets that tokenise lines: a prefix
// word, a condition keyword and values with parameters.
#pragma once

#include "caos/unitSyntaxInformation.h"

inline const TSyntaxData& FuzzSyntaxData() {
    static TSyntaxData data;
    static bool loaded = data.LoadFromText("#new:\n#mesg\n"
                                           "setv,,command,2,variable,var,anything,value,0,,\n"
                                           "doif,,command,1,condition,c,0,,\n"
                                           "rand,,integer,2,integer,a,integer,b,0,,\n"
                                           "va00,,variable,0,0,,\n"
                                           "targ,,agent,0,0,,\ntarg,,command,1,agent,a,0,,\n"
                                           "new: simp,,command,2,integer,f,string,s,0,,\n"
                                           "mesg writ,,command,2,agent,a,integer,m,0,,\n"
                                           "gsub,,command,1,label,l,0,,\n");
    (void)loaded;
    return data;
}
