#pragma once
// The play screen joined to the interpreter and to the subsystems it waits on.
class MOSysMain;
void WirePlayScreen(MOSysMain& sys);
