// The GL functions the renderer uses, loaded at run time through the platform's loader
// (SDL_GL_GetProcAddress on every platform: GLX, EGL, offscreen and phones). Only functions that
// exist both in OpenGL 3.3 core and OpenGL ES 3.0 are listed, so one renderer serves both.
//
// Include this header only in renderer sources: it brings the GL types and constants.
#pragma once

#include <GL/glcorearb.h>

#include <string>

namespace engine::render {

// X(suffix of the PFNGL…PROC type, member name, GL name without the "gl" prefix)
#define LAMPLIGHT_GL_FUNCTIONS(X)                                                   \
  X(GETERROR, getError, GetError)                                                   \
  X(GETSTRING, getString, GetString)                                                \
  X(GETINTEGERV, getIntegerv, GetIntegerv)                                          \
  X(VIEWPORT, viewport, Viewport)                                                   \
  X(SCISSOR, scissor, Scissor)                                                      \
  X(CLEARCOLOR, clearColor, ClearColor)                                             \
  X(CLEAR, clear, Clear)                                                            \
  X(ENABLE, enable, Enable)                                                         \
  X(DISABLE, disable, Disable)                                                      \
  X(BLENDFUNCSEPARATE, blendFuncSeparate, BlendFuncSeparate)                        \
  X(DEPTHFUNC, depthFunc, DepthFunc)                                                \
  X(DEPTHMASK, depthMask, DepthMask)                                                \
  X(CULLFACE, cullFace, CullFace)                                                   \
  X(FINISH, finish, Finish)                                                         \
  X(CREATESHADER, createShader, CreateShader)                                       \
  X(SHADERSOURCE, shaderSource, ShaderSource)                                       \
  X(COMPILESHADER, compileShader, CompileShader)                                    \
  X(GETSHADERIV, getShaderiv, GetShaderiv)                                          \
  X(GETSHADERINFOLOG, getShaderInfoLog, GetShaderInfoLog)                           \
  X(DELETESHADER, deleteShader, DeleteShader)                                       \
  X(CREATEPROGRAM, createProgram, CreateProgram)                                    \
  X(ATTACHSHADER, attachShader, AttachShader)                                       \
  X(LINKPROGRAM, linkProgram, LinkProgram)                                          \
  X(GETPROGRAMIV, getProgramiv, GetProgramiv)                                       \
  X(GETPROGRAMINFOLOG, getProgramInfoLog, GetProgramInfoLog)                        \
  X(DELETEPROGRAM, deleteProgram, DeleteProgram)                                    \
  X(USEPROGRAM, useProgram, UseProgram)                                             \
  X(GETUNIFORMLOCATION, getUniformLocation, GetUniformLocation)                     \
  X(UNIFORM1I, uniform1i, Uniform1i)                                                \
  X(UNIFORM1F, uniform1f, Uniform1f)                                                \
  X(UNIFORM2F, uniform2f, Uniform2f)                                                \
  X(UNIFORM3F, uniform3f, Uniform3f)                                                \
  X(UNIFORM4F, uniform4f, Uniform4f)                                                \
  X(UNIFORM4FV, uniform4fv, Uniform4fv)                                             \
  X(UNIFORMMATRIX4FV, uniformMatrix4fv, UniformMatrix4fv)                           \
  X(GENVERTEXARRAYS, genVertexArrays, GenVertexArrays)                              \
  X(BINDVERTEXARRAY, bindVertexArray, BindVertexArray)                              \
  X(DELETEVERTEXARRAYS, deleteVertexArrays, DeleteVertexArrays)                     \
  X(GENBUFFERS, genBuffers, GenBuffers)                                             \
  X(BINDBUFFER, bindBuffer, BindBuffer)                                             \
  X(BUFFERDATA, bufferData, BufferData)                                             \
  X(BUFFERSUBDATA, bufferSubData, BufferSubData)                                    \
  X(DELETEBUFFERS, deleteBuffers, DeleteBuffers)                                    \
  X(ENABLEVERTEXATTRIBARRAY, enableVertexAttribArray, EnableVertexAttribArray)      \
  X(VERTEXATTRIBPOINTER, vertexAttribPointer, VertexAttribPointer)                  \
  X(DRAWELEMENTS, drawElements, DrawElements)                                       \
  X(DRAWARRAYS, drawArrays, DrawArrays)                                             \
  X(GENTEXTURES, genTextures, GenTextures)                                          \
  X(BINDTEXTURE, bindTexture, BindTexture)                                          \
  X(TEXIMAGE2D, texImage2D, TexImage2D)                                             \
  X(TEXPARAMETERI, texParameteri, TexParameteri)                                    \
  X(GENERATEMIPMAP, generateMipmap, GenerateMipmap)                                 \
  X(DELETETEXTURES, deleteTextures, DeleteTextures)                                 \
  X(ACTIVETEXTURE, activeTexture, ActiveTexture)                                    \
  X(PIXELSTOREI, pixelStorei, PixelStorei)                                          \
  X(GENFRAMEBUFFERS, genFramebuffers, GenFramebuffers)                              \
  X(BINDFRAMEBUFFER, bindFramebuffer, BindFramebuffer)                              \
  X(FRAMEBUFFERTEXTURE2D, framebufferTexture2D, FramebufferTexture2D)               \
  X(CHECKFRAMEBUFFERSTATUS, checkFramebufferStatus, CheckFramebufferStatus)         \
  X(DELETEFRAMEBUFFERS, deleteFramebuffers, DeleteFramebuffers)                     \
  X(GENRENDERBUFFERS, genRenderbuffers, GenRenderbuffers)                           \
  X(BINDRENDERBUFFER, bindRenderbuffer, BindRenderbuffer)                           \
  X(RENDERBUFFERSTORAGE, renderbufferStorage, RenderbufferStorage)                  \
  X(FRAMEBUFFERRENDERBUFFER, framebufferRenderbuffer, FramebufferRenderbuffer)      \
  X(DELETERENDERBUFFERS, deleteRenderbuffers, DeleteRenderbuffers)                  \
  X(READPIXELS, readPixels, ReadPixels)

// Which GL the context speaks; shaders get the matching version line.
enum class GlFlavour { Core33, Es30 };

// Returns the address of a GL function by name ("glClear"), or nullptr.
using GlLoader = void* (*)(const char* name);

// A table of GL function pointers, with the flavour of the context they were loaded for. Its
// members come from the same list that load() expands, so an entry added to the list gets both its
// pointer and its lookup, and the two cannot drift apart. Members start null, so nothing may be
// called through the table until load() has returned true. After a false return the table is
// mixed: the flavour is already stored and the functions that were found are set, while the
// missing ones are null. Another load() overwrites every member.
struct GlApi {
// Turns a list entry into a null-initialised member: X(CLEAR, clear, Clear) becomes
// "PFNGLCLEARPROC clear = nullptr;". The suffix is in capitals because the GL header spells its
// pointer types that way. The third argument is unused here; load() needs it to build the
// looked-up name, "glClear". A misspelt suffix therefore fails to compile, while a misspelt third
// argument compiles and shows up only at run time, as a function reported missing.
#define LAMPLIGHT_GL_MEMBER(suffix, member, name) PFNGL##suffix##PROC member = nullptr;
  // Expands to one member per list entry, in list order; the helper macro is undefined straight
  // afterwards so that it doesn't leak into the sources that include this header. Loading is all
  // or nothing, which is why the list must stay within what both flavours offer: an entry that
  // only desktop GL has could make load() fail on an ES context even if nothing ever called it. To
  // use another GL function, add a line to the list rather than a member here.
  LAMPLIGHT_GL_FUNCTIONS(LAMPLIGHT_GL_MEMBER)
#undef LAMPLIGHT_GL_MEMBER
  GlFlavour flavour = GlFlavour::Core33;

  // Fills every member through `loader`; false (naming the missing functions) if any is absent,
  // which means there is no usable context current.
  bool load(GlLoader loader, GlFlavour flavour, std::string& error);
};

}  // namespace engine::render
