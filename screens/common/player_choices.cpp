#include "screens/common/player_choices.h"

int LegNo = 0;
int MUSIC = 1;
