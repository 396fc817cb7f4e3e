#pragma once
// What the players see of the game: the cameras of the background and the
// play field at the controller's zoom, the play-field rectangles the game
// tests against, the world scale, the camera moves of a zoom change, a
// shake or the far-view key, and the drawing of the contexts with their
// debug helpers. The values (zoom, view factor, rectangles) stay the
// controller's, which replicates them.
class GameController;

class GameView {
public:
    explicit GameView(GameController& owner) : controller(owner) {}
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;

    // (left, top, right, bottom) of the play field at the current zoom.
    void getPlayfieldBounds(float* left, float* top, float* right, float* bottom) const;
    // World units per screen pixel.
    float getWorldScale() const;
    // The four play-field rectangles from the play-field camera's z.
    void updateRectangles();
    // Both cameras straight to the distance of the current zoom.
    void placeCameras();
    // Both cameras move to the distance of the new zoom over 1 / speed seconds.
    void setZoom(float newZoom, float speed);
    // Clients: shakes the background's camera, then the play field's.
    void shake(float strength, float seconds);
    // F1 while not a release: twice the camera distance, the same world scale.
    void tickFarViewKey();
    // The child contexts (on the second local player's client only the
    // HUD); under debug flag 0x100 also the rail values, the collision
    // circles, the statistics (server only) and the play-field rectangles.
    void render();

private:
    GameController& controller;
};
