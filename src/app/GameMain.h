#pragma once
// The program: start-up in a fixed order, the main loop, tear-down. Started as
// `miravell [developer mode]`; the content is read from the program's own folder.
int GameMain(int argc, char** argv);
