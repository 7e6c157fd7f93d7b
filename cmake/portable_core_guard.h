// Forced into every translation unit of the portable core in the Windows build: the platform's
// window, graphics and runtime-library headers may not be reached from the geometry.
#pragma once
#pragma GCC poison HWND HINSTANCE LPDIRECT3DDEVICE9 IDirect3DDevice9 ID3DXMesh D3DXVECTOR3 D3DXMATRIX
