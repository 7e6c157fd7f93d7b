/*
 * Fills in the camera's settings and derives its matrices from them. initCamera has to run first,
 * because the other two functions read the up vector and updateCamera also the lens values it
 * sets; only updateCamera builds the projection and hands matrices to the device.
 */
#include "render/camera.h"

#include "render/placement.h"

namespace solimbra {

Camera camera;

void initCamera(Camera& c) {
    c.eye = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    // Eye and target coincide here, which gives no viewing direction, so no view matrix is built
    // yet.
    c.target = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    c.up = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    c.fovDegrees = 45.0;
    c.aspectWidth = 640.0;
    c.aspectHeight = 480.0;
    c.nearPlane = 1.0;
    c.farPlane = 1000.0;
}

void placeCameraAtStart(Camera& c) {
    c.eye = D3DXVECTOR3(0.0f, 10.0f, -10.0f);
    c.target = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    D3DXMatrixLookAtLH(&c.view, &c.eye, &c.target, &c.up);
}

void updateCamera(Camera& c, IDirect3DDevice9* d) {
    c.eye = D3DXVECTOR3(0.0f, 150.0f, -150.0f);
    c.target = D3DXVECTOR3(0.0f, 20.0f, 0.0f);
    D3DXMatrixLookAtLH(&c.view, &c.eye, &c.target, &c.up);
    // D3DX takes the angle in radians: 45 degrees become about 0.785. The aspect ratio is 640 /
    // 480, about 1.333.
    D3DXMatrixPerspectiveFovLH(&c.projection, static_cast<float>(c.fovDegrees * radiansPerDegree),
                               static_cast<float>(c.aspectWidth / c.aspectHeight),
                               static_cast<float>(c.nearPlane), static_cast<float>(c.farPlane));
    d->SetTransform(D3DTS_VIEW, &c.view);
    d->SetTransform(D3DTS_PROJECTION, &c.projection);
}

}  // namespace solimbra
