// The viewer camera: a position with a level, orthonormal frame (view direction, up, right),
// flown with the keys and mouse buttons, turned by mouse look, and loaded into the modelview
// matrix as a look-at view.
#pragma once

#include "core/vector.h"

// The camera's keys in one frame, as the frame reads them: flight (Up or the left button,
// Down or the right button, Home, End, Insert, Delete), turning (Right, Left, Page Down, Page
// Up), Shift for the slow speed, and R for the reset pose.
struct CameraKeys {
    bool forward = false;
    bool backward = false;
    bool up = false;
    bool down = false;
    bool right = false;
    bool left = false;
    bool turnRight = false;
    bool turnLeft = false;
    bool tiltUp = false;    // Page Down
    bool tiltDown = false;  // Page Up
    bool slow = false;
    bool reset = false;
};

// The held flight and turning keys and Shift from the key table; R is the frame's to read, as
// it resets the model's angles too.
CameraKeys readCameraKeys();

class Camera {
  public:
    Camera();  // reset pose, cursor put at the centre point while the program holds it

    void reset();
    void move(float alongRight, float alongUp, float alongDirection);
    // Yaw about the world vertical, pitch along the up vector; never flips over the poles.
    void turn(float yaw, float pitch);
    // Loads the identity and the look-at view into the current (modelview) matrix.
    void apply() const;
    // One frame of keys, mouse look and apply; frameRate in frames per second.
    void update(float frameRate, const CameraKeys& keys);

    static void normalize(Vector3& v);

    Vector3 position;
    Vector3 direction;
    Vector3 up;     // kept equal to right x direction
    Vector3 right;  // only ever rotated about the world y axis, so it stays horizontal

  private:
    void centrePointer();
    void readPointer(float& yaw, float& lift);

    int centreX = 0;  // the centre point the pointer was last put at, in screen pixels
    int centreY = 0;
    unsigned pointerReturns = 0;  // the InputFocus returns seen so far
};
