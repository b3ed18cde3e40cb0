// The engine program: `miravell [developer mode]`.
#include "app/GameMain.h"
#include "platform/host.h"

int main(int argc, char** argv) {
  platform::RestartWithLargePageHeap(argv);
  return GameMain(argc, argv);
}
