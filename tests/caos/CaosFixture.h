// A small keyword database shared by the CAOS tests.
#pragma once

#include "caos/unitSyntaxInformation.h"

inline const char* const kFixtureSyntaxData =
    "// test keywords\n"
    "#new:\n"
    "SETV,Set a variable,command,2,variable,var,anything,value,0,,Sets var to value\n"
    "doif,If,command,1,condition,cond,0,,\n"
    "inst,Instant,command,0,0,,\n"
    "endm,End,command,0,0,,\n"
    "rand,Random,integer,2,integer,low,integer,high,0,,\n"
    "va00,Variable,variable,0,0,,\n"
    "targ,Target,agent,0,0,,\n"
    "targ,Set target,command,1,agent,agent,0,,\n"
    "face,Face,integer,0,0,,\n"
    "face,Face,string,0,0,,\n"
    "new: simp,New simple,command,1,integer,family,0,,\n"
    "gsub,Go to subroutine,command,1,label,name,0,,\n"
    "outs,Output string,command,1,string,text,0,,\n";

inline void LoadFixture(TSyntaxData& data) {
    data.LoadFromText(kFixtureSyntaxData);
}
