// player_choices.h - the player's two choices that outlive every screen: the leg
// and whether sound effects are on.
//
// Plain process-wide integers, never stored and never reset while the
// process lives; read and written on the main thread only.
#pragma once

// The chosen leg, 1 to 4; 0 until the player first chooses one. Written by
// the leg selection screen, read to pick the leg picture "playAreaLeg_%d.png".
extern int LegNo;
// 1 while sound effects are on (as every process starts), 0 when muted.
// Written only by the home screen's sound button. Muting never stops the
// music: it turns the music's volume down to 0.
extern int MUSIC;
