#pragma once
// The camera: a fixed eye looking at the scene, and its view and projection transforms.
//
// The user never moves the camera; the picture changes by turning the scene (dragging in the view)
// and by placing the operands. The aspect ratio is fixed at 640 : 480 whatever the window's size.

#include <d3dx9.h>

namespace solimbra {

struct Camera {
    D3DXMATRIX view;
    D3DXMATRIX projection;
    D3DXVECTOR3 eye;
    D3DXVECTOR3 target;
    D3DXVECTOR3 up;
    double fovDegrees = 0.0;
    double aspectWidth = 0.0;
    double aspectHeight = 0.0;
    double nearPlane = 0.0;
    double farPlane = 0.0;
};

extern Camera camera;

// Defaults: eye and target at the origin, up +y, 45 degrees, 640 : 480, near 1, far 1000.
void initCamera(Camera& camera);
// Start-up placement: eye (0, 10, -10) on the origin, view matrix built.
void placeCameraAtStart(Camera& camera);
// Every frame: eye (0, 150, -150) on (0, 20, 0); sets the view and projection transforms.
void updateCamera(Camera& camera, IDirect3DDevice9* device);

}  // namespace solimbra
