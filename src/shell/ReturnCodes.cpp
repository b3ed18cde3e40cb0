#include "shell/ReturnCodes.h"

int32_t ScreenOfReturnCode(int32_t code) {
  switch (code) {
    case 0: case 2: case 6: case 34: return code;
    case 7: case 8: case 9: case 10: return 7;
    case 11: case 12: case 13: case 14: return 11;
    case 15: case 16: case 17: case 18: return 15;
    case 19: case 20: case 21: case 22: return 19;
    default: return -1;
  }
}

int32_t RemapReturnCode(int32_t code) {
  switch (code) {
    case 8: case 12: case 15: case 16: case 19: case 20: return 6;
    case 9: case 13: return 28;
    case 17: case 21: return 2;
    case 10: case 14: case 18: case 22: return 34;
    default: return code;
  }
}
