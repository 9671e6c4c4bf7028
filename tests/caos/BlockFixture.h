// A keyword database with the block words of every game, for the structure,
// walk and completion tests.
#pragma once

#include "caos/unitSyntaxInformation.h"

inline const char* const kBlockSyntaxData =
    "#new:\n"
    "scrp,Script,command,4,integer,family,integer,genus,integer,species,integer,event,0,,\n"
    "iscr,Install,command,0,0,,\nrscr,Remove,command,0,0,,\nendm,End,command,0,0,,\n"
    "doif,If,command,1,condition,cond,0,,\nelif,Else if,command,1,condition,cond,0,,\n"
    "else,Else,command,0,0,,\nendi,End if,command,0,0,,\n"
    "enum,Enum,command,3,integer,family,integer,genus,integer,species,0,,\n"
    "esee,Esee,command,3,integer,family,integer,genus,integer,species,0,,\n"
    "etch,Etch,command,3,integer,family,integer,genus,integer,species,0,,\n"
    "epas,Epas,command,3,integer,family,integer,genus,integer,species,0,,\n"
    "econ,Econ,command,1,agent,agent,0,,\nnext,Next,command,0,0,,\n"
    "escn,Escn,command,3,integer,family,integer,genus,integer,species,0,,\n"
    "nscn,Nscn,command,0,0,,\n"
    "reps,Repeat,command,1,integer,count,0,,\nrepe,Repeat end,command,0,0,,\n"
    "loop,Loop,command,0,0,,\nuntl,Until,command,1,condition,cond,0,,\n"
    "ever,Ever,command,0,0,,\n"
    "subr,Subroutine,command,1,label,label,0,,\nretn,Return,command,0,0,,\n"
    "gsub,Call,command,1,label,label,0,,\n"
    "inst,Instant,command,0,0,,\nstop,Stop,command,0,0,,\nkill,Kill,command,1,agent,agent,0,,\n"
    "setv,Set,command,2,variable,var,anything,value,0,,\n"
    "rand,Random,integer,2,integer,low,integer,high,0,,\n"
    "va00,Variable,variable,0,0,,\nva01,Variable,variable,0,0,,\n"
    "targ,Target,agent,0,0,,\ntarg,Set target,command,1,agent,agent,0,,\n"
    "posx,X,float,0,0,,\nsndc,Sound,command,1,string,name,0,,\n"
    "new: simp,New simple,command,1,integer,family,0,,\n";

inline void LoadBlockFixture(TSyntaxData& data) {
    data.LoadFromText(kBlockSyntaxData);
}
