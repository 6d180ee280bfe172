/*
 * Declares the script commands for cameras, lights, mirrors, world rendering and 3D sound, which
 * take and return integer entity handles.
 */
#pragma once

// Cameras.
int CreateCamera(int parent);
void CameraZoom(int camera, float zoom);
void CameraRange(int camera, float near, float far);
void CameraClsColor(int camera, float red, float green, float blue);
void CameraClsMode(int camera, int cls_color, int cls_zbuffer);
void CameraProjMode(int camera, int mode);
void CameraViewport(int camera, int x, int y, int width, int height);
void CameraFogColor(int camera, float red, float green, float blue);
void CameraFogRange(int camera, float near, float far);
void CameraFogMode(int camera, int mode);
void CameraProject(int camera, float x, float y, float z);
int EntityInView(int entity, int camera);

// Lights and mirrors.
int CreateLight(int type, int parent);
// Each channel runs from 0 to 255 and is scaled by 1/255 before it reaches the light.
void LightColor(int light, float red, float green, float blue);
void LightRange(int light, float range);
// Angles are in degrees. Both are clamped to 0 ... pi, and outer is held at or above inner.
void LightConeAngles(int light, float inner_angle, float outer_angle);
int CreateMirror(int parent);

// Rendering.
void RenderWorld(float tween);

// Listeners and emitted sound.
int CreateListener(int parent, float rolloff_factor, float doppler_scale, float distance_scale);
// Raises an error in debug mode when no listener has been created yet.
int EmitSound(int sound, int entity);
