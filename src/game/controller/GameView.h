#pragma once
// What the players see of the game: the cameras of the background and the
// play field at the controller's zoom, the play-field rectangles the game
// tests against, the world scale, the camera moves of a zoom change, a
// shake or the far-view key, and the drawing of the contexts with their
// debug helpers. The view owns the zoom, the view factor and the
// rectangles; the controller replicates the zoom.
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

    // Left, top, right, bottom in world units (y up) of the play field;
    // updateRectangles() sets them.
    const float* getVisibleRect() const { return visibleRect; }
    const float* getShipRect() const { return shipRect; }
    const float* getShipRectOuter() const { return shipRectOuter; }
    const float* getVisibleRectWide() const { return visibleRectWide; }
    // Rectangles as given, for a field of a test's own size; the next
    // updateRectangles() replaces them.
    void setVisibleRect(const float* rect);
    void setShipRect(const float* rect);
    void setShipRectOuter(const float* rect);
    void setVisibleRectWide(const float* rect);
    // Divisor of the world scale: 2 while the far-view key is down.
    float getViewFactor() const { return viewFactor; }
    float getZoom() const { return zoom; }
    // The zoom without a camera move; the cameras take it at the next placeCameras().
    void setZoomNow(float newZoom) { zoom = newZoom; }

private:
    GameController& controller;
    // Left, top, right, bottom in world units (y up).
    float visibleRect[4] = {};
    float shipRect[4] = {};
    // shipRect grown by 5 on every side.
    float shipRectOuter[4] = {};
    // visibleRect with every edge times 1.1.
    float visibleRectWide[4] = {};
    // Divisor of the world scale.
    float viewFactor = 1.0f;
    float zoom = 1.0f;
};
