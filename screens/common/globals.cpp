#include "screens/common/globals.h"

int LegNo = 0;
int MUSIC = 1;
