#pragma once
// The program: start-up in a fixed order, the main loop, tear-down. Started as
// `miravell [developer mode]`; the content is read from the program's own folder. Gives 0,
// or 1 after telling the player when the game cannot run here (a desktop smaller than the
// game screen, memory exhausted, no display at all).
int GameMain(int argc, char** argv);
