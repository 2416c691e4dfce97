// The shader resource service: the object the video boot makes once, whose
// construction creates the two global structures through which shaders and
// named graphics resources are found, and whose destruction destroys them:
//   - the shader resource pool, a handle array (render/resources/
//     handle_table.h) of kShaderResourcePoolCapacity entries on the heap
//     current at construction, published in gShaderResourcePool;
//   - the shader resource table, the name table of the shader library
//     (render/resources/shader_library.h) with kShaderResourceTableEntries
//     declaration references, published in gShaderLibrary. Names are found
//     there (FindEffectByName, FindVertexDeclaration) and declarations made
//     there (AddVertexDeclaration).
// A structure that cannot be allocated stays absent (its global null) and
// nothing is reported.
#pragma once

#include <atomic>
#include <cstdint>

#include "render/resources/handle_table.h"

struct ShaderLibrary;

// No fields: the service only orders the two structures' lives.
struct ShaderResourceService {};

// The shader resource pool; null while absent.
extern std::atomic<RendererArray*> gShaderResourcePool;
// The service the boot made; null while absent.
extern ShaderResourceService* gShaderResourceService;

// InitRendererArray on the pool and publishing it.
void ShaderResourcePoolInit(RendererArray* pool, uint32_t heap, uint32_t capacity, uint32_t growth);
// Clears the global (while it names this pool) and frees the entry vector.
void ShaderResourcePoolDestroy(RendererArray* pool);
// The shader library's construction with that many declaration references,
// published in gShaderLibrary.
void ShaderResourceTableInit(ShaderLibrary* table, uint32_t entries);
// Releases the table's effects and declarations and clears gShaderLibrary.
void ShaderResourceTableDestroy(ShaderLibrary* table);

// Constructs the service in memory: the pool, then the table, each on the
// current heap. Answers the service.
ShaderResourceService* ShaderResourceServiceInit(void* memory);
// Destroys and frees the table, then the pool, each only while its global
// is set; the caller frees the service.
void ShaderResourceServiceDestroy(ShaderResourceService* service);

// Boot step: allocate, construct, store (null when the allocation fails).
void CreateShaderResourceService();
// Shutdown step: destroy, free, clear (a null pointer: only clears).
void DestroyShaderResourceServiceSingleton();
