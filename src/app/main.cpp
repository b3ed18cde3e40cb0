// The engine program: `miravell [developer mode]`.
#include "app/GameMain.h"

int main(int argc, char** argv) { return GameMain(argc, argv); }
