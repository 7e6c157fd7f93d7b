/*
 * Creates the Direct3D object and the device, and keeps the presentation parameters so that a
 * later reset asks for the same setup. createDevice must succeed before the other two functions
 * are called, as both use the global device directly.
 */
#include "render/device.h"

namespace solimbra {

IDirect3DDevice9* device = nullptr;

namespace {

IDirect3D9* direct3d = nullptr;
D3DPRESENT_PARAMETERS presentParameters = {};

}  // namespace

DeviceCreation createDevice(HWND window) {
    direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (direct3d == nullptr) return DeviceCreation::NoDirect3D;
    D3DDISPLAYMODE mode = {};
    if (FAILED(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode)))
        return DeviceCreation::NoDevice;
    presentParameters = {};
    // A windowed back buffer takes the desktop's current format. Its width and height stay 0,
    // which makes Direct3D use the client size of the window.
    presentParameters.BackBufferFormat = mode.Format;
    presentParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParameters.Windowed = TRUE;
    presentParameters.EnableAutoDepthStencil = TRUE;
    presentParameters.AutoDepthStencilFormat = D3DFMT_D16;
    presentParameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    if (FAILED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                      D3DCREATE_SOFTWARE_VERTEXPROCESSING, &presentParameters,
                                      &device))) {
        device = nullptr;
        return DeviceCreation::NoDevice;
    }
    return DeviceCreation::Created;
}

CooperativeLevel deviceCooperativeLevel() {
    switch (device->TestCooperativeLevel()) {
        case D3D_OK: return CooperativeLevel::Ready;
        case D3DERR_DEVICELOST: return CooperativeLevel::Lost;
        case D3DERR_DEVICENOTRESET: return CooperativeLevel::NeedsReset;
        // Other codes, such as an internal driver error, count as a failure.
        default: return CooperativeLevel::Failed;
    }
}

bool resetDevice() {
    // CreateDevice has written the actual back-buffer size into the stored parameters. Reset can
    // write to its argument too, so it gets a copy.
    D3DPRESENT_PARAMETERS parameters = presentParameters;
    return SUCCEEDED(device->Reset(&parameters));
}

}  // namespace solimbra
