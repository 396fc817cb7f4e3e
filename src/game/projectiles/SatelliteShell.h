#pragma once
// What the satellites' ammunition shares: the flight of the straight shells (glop and rocket), which
// hit the first enemy circle within 20 units and leave once out of sight.
class Bullet;
class PlayerInfo;
class ReceivedPacket;
struct Vector;

// Every peer: the shell moves along its heading. Server: the first hittable
// enemy circle in list order within 20 units is hit, and an unseen shell is
// marked for deletion. True on the server (the client steps are skipped).
bool flyShell(Bullet* shell, float speed, double delta);

// Every peer: the shell's owner, place in the plane and heading, from its
// construct call. A peer's non-finite number is malformed (`what` names
// them) and changes nothing: false.
bool placeShell(ReceivedPacket* from, Bullet* shell, PlayerInfo* owner, const Vector& where, float angle,
                const wchar_t* what);
