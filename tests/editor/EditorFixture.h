// A small keyword database for the editor tests: block keywords for auto
// indent, a prefix word, functions of several result types.
#pragma once

#include "caos/unitSyntaxInformation.h"

inline const char* const kEditorSyntaxData = "#new:\n"
                                             "inst,Instant,command,0,0,,Runs at once\n"
                                             "endm,End,command,0,0,,\n"
                                             "iscr,Install,command,0,0,,\n"
                                             "scrp,Script,command,4,integer,family,integer,"
                                             "genus,integer,species,integer,event,0,,\n"
                                             "doif,If,command,1,condition,cond,0,,\n"
                                             "endi,End if,command,0,0,,\n"
                                             "setv,Set,command,2,variable,var,anything,value,0,,"
                                             "Sets var to value\n"
                                             "outs,Output,command,1,string,text,0,,\n"
                                             "va00,Variable,variable,0,0,,\n"
                                             "rand,Random,integer,2,integer,low,integer,high,0,,\n"
                                             "targ,Target,agent,0,0,,\n"
                                             "targ,Set target,command,1,agent,agent,0,,\n"
                                             "posx,X,float,0,0,,\n"
                                             "new: simp,New simple,command,1,integer,family,0,,\n"
                                             "subr,Subroutine,command,1,label,label,0,,\n"
                                             "gsub,Call,command,1,label,label,0,,\n"
                                             "retn,Return,command,0,0,,\n"
                                             "rscr,Remove,command,0,0,,\n"
                                             "stop,Stop,command,0,0,,\n";

inline void LoadEditorFixture(TSyntaxData& data) {
    data.LoadFromText(kEditorSyntaxData);
}
