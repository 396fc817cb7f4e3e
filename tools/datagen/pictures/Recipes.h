#pragma once
// The drawing recipes, one family per source file. Each draws one frame.
#include "PictureTable.h"

namespace datagen::recipes {

// Birds and eggs (RecipesBirds.cpp).
void chick(Frame& f);       // variant 0 plain, 1 scuba
void chickEyes(Frame& f);
void chickFrozen(Frame& f);
void henBody(Frame& f);     // variant 0 zigzag, 1 underwear, 2 pilot, 3 metal
void henFace(Frame& f);     // variant 0 bare, 1 pilot helmet, 2 dive helmet, 3 furry
void henWings(Frame& f);
void bird(Frame& f);        // a whole hen; variant picks the kind
void feather(Frame& f);     // variant 0 feather, 1 snowflake, 2 the big feather enemy (x -65 to 90)
void egg(Frame& f);
void eggBreak(Frame& f);
void eggShell(Frame& f);

// The player's ship (RecipesShip.cpp).
void shipLayer(Frame& f);   // variant: 0 hull, 1 cockpit, 2-5 fuselage, 6-8 pods, 9-12 wings, 13 specular, 14 hen hull
void exhaust(Frame& f);

// Bullets and beams (RecipesShots.cpp).
void bullet(Frame& f);      // variant: the weapon (see the source)
void beamStrip(Frame& f);   // variant: the beam's hue and texture
void laser(Frame& f);
void boltHalf(Frame& f);    // variant 0 back, 1 front

// Effects (RecipesEffects.cpp).
void explosion(Frame& f);
void smoke(Frame& f);
void flare(Frame& f);       // variant: hue
void spark(Frame& f);
void glintStar(Frame& f);
void softCircle(Frame& f);
void ringStrip(Frame& f);   // variant: style
void corona(Frame& f);      // variant: style
void airBubble(Frame& f);
void puff(Frame& f);        // variant 0 vent, 1 exhaust
void warningStripes(Frame& f);
void caustics(Frame& f);    // variant 0 water, 1 storm

// Pick-ups and small things (RecipesItems.cpp).
void giftbox(Frame& f);
void giftbow(Frame& f);
void atom(Frame& f);
void coin(Frame& f);
void key(Frame& f);
void food(Frame& f);
void popcorn(Frame& f);
void corn(Frame& f);
void debris(Frame& f);      // variant: panel, screw, nut, glass, glass2, eggshell, crystal, rock
void football(Frame& f);
void bomb(Frame& f);
void artifact(Frame& f);
void plant(Frame& f);
void fryingPan(Frame& f);

// Machines and big things (RecipesMachines.cpp).
void machine(Frame& f);     // variant: the machine's kind (see the source)
void saucer(Frame& f);
void creature(Frame& f);    // variant: the creature's kind (see the source)

// The world (RecipesWorld.cpp).
void starfield(Frame& f);   // variant 0 hyperspace streaks, 1-5 styles
void galaxy(Frame& f);
void planet(Frame& f);      // variant: kind
void worldmap(Frame& f);
void flag(Frame& f);
void logo(Frame& f);        // variant 0 studio, 1 title
void twirl(Frame& f);
void portal(Frame& f);
void terrainStrip(Frame& f);  // variant 0 seaweed, 1 rock, 2 rock trims

// Interface (RecipesGui.cpp).
void guiFrame(Frame& f);    // variant: style
void speechBubble(Frame& f);
void bar(Frame& f);         // variant 0 horizontal, 1 vertical, 2 heat
void hudPanel(Frame& f);
void medal(Frame& f);
void swatch(Frame& f);
void crosshair(Frame& f);   // variant 0 crosshair, 1 predictor
void marker(Frame& f);      // variant 0 map marker, 1 debug group, 2 editor symbol
void editorIcon(Frame& f);
void circleOutline(Frame& f);  // variant 0 debug, 1 editor
void cross(Frame& f);
void pushpin(Frame& f);
void pointer(Frame& f);
void touchButton(Frame& f);
void ladder(Frame& f);
void keyIcon(Frame& f);
void ammo(Frame& f);        // variant: hue

}  // namespace datagen::recipes
