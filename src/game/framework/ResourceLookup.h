#pragma once
// The named pictures and sounds that game objects look up when they are made:
// each is fatal when the data set lacks it ("Could not find resource") or
// holds something else under the name; NULL on an engine without a resource
// service (a bare engine has no data set).
class Sound;
class Skin;
class SoundGroup;
class SoundStream;
class Texture;

// A picture's ordered frames, found by its bare name.
Texture* findTextureResource(const wchar_t* name);
Sound* findSoundResource(const wchar_t* name);
SoundGroup* findSoundGroupResource(const wchar_t* name);
// A picture frame by its "name:index".
Skin* findSkinResource(const wchar_t* name);
// A music stream.
SoundStream* findStreamResource(const wchar_t* name);
