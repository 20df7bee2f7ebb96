// One Definition per level file (levels/tap, levels/grid, levels/drag), listed in
// levels/game.cpp in scene order.
#pragma once
#include "levels/level.h"

namespace levels {
extern const level::Definition gsTemplate;  // template_level.cpp  the gift box (copy it to start a level)
extern const level::Definition gs1;    // drag/gs1.cpp    car and stone
extern const level::Definition gs2;    // drag/gs2.cpp    chains in the harbour
extern const level::Definition gs3;    // drag/gs3.cpp    rain for the flower
extern const level::Definition gs4;    // tap/gs4.cpp     doorbell
extern const level::Definition gs5;    // tap/gs5.cpp     cups
extern const level::Definition gs6;    // tap/gs6.cpp     train
extern const level::Definition gs7;    // drag/gs7.cpp    the lane-switching car
extern const level::Definition gs8;    // drag/gs8.cpp    the path to the elevator
extern const level::Definition gs9;    // tap/gs9.cpp     bombs in order
extern const level::Definition gs10;   // tap/gs10.cpp    the band
extern const level::Definition gs11;   // tap/gs11.cpp    the word PLAY
extern const level::Definition gs12;   // tap/gs12.cpp    eggs
extern const level::Definition gs13;   // tap/gs13.cpp    countdown dots
extern const level::Definition gs14;   // grid/gs14.cpp   knight's tour
extern const level::Definition gs15;   // drag/gs15.cpp   poking the bottles
extern const level::Definition gs16;   // tap/gs16.cpp    screw board
extern const level::Definition gs17;   // tap/gs17.cpp    traffic light
extern const level::Definition gs18;   // tap/gs18.cpp    the fuse
extern const level::Definition gs19;   // drag/gs19.cpp   the flies on the toilet
extern const level::Definition gs20;   // drag/gs20.cpp   the hot bath
extern const level::Definition gs21;   // tap/gs21.cpp    emoji chain
extern const level::Definition gs22;   // drag/gs22.cpp   balls into the bucket
extern const level::Definition gs23;   // drag/gs23.cpp   the moon goes down
extern const level::Definition gs24;   // drag/gs24.cpp   the concrete mixer
extern const level::Definition gs25;   // grid/gs25.cpp   the right hats
extern const level::Definition gs26;   // tap/gs26.cpp    turning pieces
extern const level::Definition gs27;   // drag/gs27.cpp   pumping the balloon
extern const level::Definition gs29;   // tap/gs29.cpp    piece swap
extern const level::Definition gs30;   // grid/gs30.cpp   sliding picture
extern const level::Definition gs31;   // drag/gs31.cpp   the straw and the strawberry juice
extern const level::Definition gs32;   // drag/gs32.cpp   the pin and the balloons
extern const level::Definition gs33;   // drag/gs33.cpp   the plunger
extern const level::Definition gs34;   // tap/gs34.cpp    six lights
extern const level::Definition gs35;   // grid/gs35.cpp   arrow lights
extern const level::Definition gs36;   // tap/gs36.cpp    the wheel
extern const level::Definition gs37;   // tap/gs37.cpp    monsters' eyes
extern const level::Definition gs38;   // drag/gs38.cpp   the hidden triangle
extern const level::Definition gs39;   // tap/gs39.cpp    four lights as directed
extern const level::Definition gs40;   // drag/gs40.cpp   the dress on the door sign
extern const level::Definition gs41;   // drag/gs41.cpp   the speed-limit sign
extern const level::Definition gs42;   // tap/gs42.cpp    mixing paints
extern const level::Definition gs43;   // tap/gs43.cpp    card suits
extern const level::Definition gs44;   // tap/gs44.cpp    colours, not words
extern const level::Definition gs45;   // tap/gs45.cpp    folding the paper
extern const level::Definition gs46;   // tap/gs46.cpp    letters for colours
extern const level::Definition gs47;   // grid/gs47.cpp   turning tiles
extern const level::Definition gs48;   // grid/gs48.cpp   shifting rows
extern const level::Definition gs49;   // tap/gs49.cpp    number equations
extern const level::Definition gs50;   // tap/gs50.cpp    tile swap
extern const level::Definition gs51;   // tap/gs51.cpp    turning sixths
extern const level::Definition gs52;   // grid/gs52.cpp   sliding bricks
extern const level::Definition gs100;  // grid/gs100.cpp  strict knight's tour
}  // namespace levels
