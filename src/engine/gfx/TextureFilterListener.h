#pragma once
// Something that holds OpenGL textures and must follow the texture filter
// setting. Every listener is registered for its whole life, so a change of
// the setting reaches every live texture, not only the one bound right now.

class TextureFilterListener {
public:
    TextureFilterListener();
    TextureFilterListener(const TextureFilterListener&) = delete;
    TextureFilterListener& operator=(const TextureFilterListener&) = delete;
    virtual ~TextureFilterListener();

    // The graphics service's filter setting changed; called with the GL
    // context current. The listener binds its textures and re-applies
    // OqaGraphics::setTextureRenderState to each.
    virtual void onTextureFilterChanged() = 0;

    // Calls every registered listener, in registration order.
    static void notifyAll();
    static int getCount();

private:
    TextureFilterListener* prevListener = nullptr;
    TextureFilterListener* nextListener = nullptr;
    static TextureFilterListener* firstListener;
    static TextureFilterListener* lastListener;
};
