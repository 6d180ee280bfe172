#pragma once

#include "scene3d/geometry/vector.h"
#include "scene3d/world/world.h"

class Entity;
class Model;
class SceneObject;
class gxScene;

// The state that every 3D command shares. Handles given to programs are the objects'
// addresses; 0 stands for none.
extern gxScene* currentScene; // the scene of the open 3D mode; null while none is open
extern World* currentWorld;   // exists exactly while currentScene does
// The listener of the last CreateListener, for the checks that run with a debugger only;
// null whenever a 3D mode opens and, with a debugger, once the listener is freed.
extern Entity* listenerEntity;
// Records that query commands read one value at a time; each keeps its values until the
// next command that writes it.
extern Collision pickResult;      // the last pick; fresh whenever a 3D mode opens
extern Vector projectedPoint;     // the last CameraProject; zero whenever a 3D mode opens
extern Vector tformedPoint;       // the last TFormPoint, TFormVector or TFormNormal
extern int renderedTriangleCount; // the triangles that the last RenderWorld drew
// The largest vertex and triangle counts that a terrain render has drawn so far.
extern float terrainStats[2];

// The checks of the handlers, run in this order unless a command says otherwise: 3D mode,
// the entity, its parent, its kind. Each runs only with a debugger attached and raises
// its message; without one the handler trusts its arguments.
void check3DMode();                     // "3D Graphics mode not set"
void checkEntityExists(Entity* entity); // "Entity does not exist"
void checkParentExists(Entity* parent); // "Parent entity does not exist"; 0 passes
// The entity as a scene object ("Entity is not an object"); null when it is none, which
// only a debugger's check catches.
SceneObject* checkObject(Entity* entity);
// The entity as a model ("Entity is not a model"); null when it is none.
Model* checkModel(Entity* entity);
void checkModelOrCamera(Entity* entity); // "Entity is not a model or camera"

// The entity of a handle, checked to exist.
Entity* entityOf(int handle);

// The steps of every command that makes an entity: parentForNewEntity runs the checks
// (3D mode, then the parent) before anything is made; placeNewEntity moves the made
// entity under the parent, registers its tree and gives its handle.
Entity* parentForNewEntity(int parentHandle);
int placeNewEntity(Entity* entity, Entity* parent);

// Makes the entity and its subtree (parent before children, children in order) visible,
// enabled and reset, and known to the entity checks while a debugger is attached.
void registerEntityTree(Entity* entity);
// With a debugger attached: the subtree (each child's subtree before the entity) is
// forgotten by the entity checks. Runs before the subtree is deleted.
void forgetEntityTree(Entity* entity);
// Checks (with a debugger) and deletes every root entity with its subtree.
void deleteRootEntities();
// The same without the checks, and the entity checks forget everything: for the module's
// teardown, which runs after the program, where no runtime error can be raised.
void dropAllEntities();
