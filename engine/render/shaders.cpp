/*
 * Holds the GLSL for three programs and builds whichever one is asked for. Each kind pairs a
 * vertex and a fragment source, which are compiled in turn behind a version header chosen by the
 * GL flavour, then linked. A failure at any stage frees what was made so far and comes back as 0
 * with the driver's log, so the caller owns a program only when the result is not 0. Uniform names
 * and attribute locations in the sources are the contract with the drawing code.
 */
#include "engine/render/shaders.h"

#include <vector>

namespace engine::render {

namespace {

// Lighting is done in linear light: colours from scene data are taken as sRGB, converted in,
// and the result converted back out.
const char* sceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(uNormalMatrix) * aNormal;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

// The light arrays hold eight entries to match maxLightsPerObject, so the two must change
// together. Unlit surfaces return early, without fog or any colour conversion. Ambient and light
// colours are used as given and must already be linear, while emission and fog colour are
// converted here. At half its range a light keeps 0.9375 squared over 5, about 0.18 of its
// strength. Fog from 10 to 50 covers half the colour at distance 30, and the 1e-3 floor keeps
// equal start and end from dividing by zero.
const char* sceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uUnlit;
uniform int uTextured;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
uniform int uLightCount;
uniform vec4 uLightPosition[8];  // xyz, type (0 point, 1 spot, 2 directional)
uniform vec4 uLightDirection[8]; // xyz (where it shines), range
uniform vec4 uLightColor[8];     // linear rgb times intensity
uniform vec4 uLightCone[8];      // cos of the outer half-angle, cos of the inner one
layout(location = 0) out vec4 fragColor;

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

void main() {
  vec4 base = uColor;
  if (uTextured != 0) base *= texture(uTexture, vUv);
  if (uUnlit != 0) {
    fragColor = base;
    return;
  }
  vec3 albedo = toLinear(base.rgb);
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uCamera - vWorld);
  // Surfaces seen from behind (the inside of a thin wall) are lit from the side they show.
  if (dot(n, toEye) < 0.0) n = -n;
  vec3 light = uAmbient;
  for (int i = 0; i < 8; ++i) {
    if (i >= uLightCount) break;
    int type = int(uLightPosition[i].w + 0.5);
    vec3 l;
    float att = 1.0;
    if (type == 2) {
      l = -uLightDirection[i].xyz;
    } else {
      vec3 d = uLightPosition[i].xyz - vWorld;
      float dist = length(d);
      l = d / max(dist, 1e-4);
      float range = uLightDirection[i].w;
      float x = clamp(dist / range, 0.0, 1.0);
      float edge = clamp(1.0 - x * x * x * x, 0.0, 1.0);
      // Falls with the square of the distance measured in ranges, and smoothly to zero at the
      // range, so a light's range is how far it reaches whatever its intensity.
      att = edge * edge / (1.0 + 16.0 * x * x);
      if (type == 1) {
        float c = dot(-l, uLightDirection[i].xyz);
        att *= smoothstep(uLightCone[i].x, uLightCone[i].y, c);
      }
    }
    float diffuse = max(dot(n, l), 0.0);
    vec3 h = normalize(l + toEye);
    float shine = pow(max(dot(n, h), 0.0), 32.0) * 0.15;
    light += uLightColor[i].rgb * att * (diffuse + shine * diffuse);
  }
  vec3 color = albedo * light + toLinear(uEmission);
  if (uFog.z > 0.5) {
    float f = clamp((length(uCamera - vWorld) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    color = mix(color, toLinear(uFogColor), f);
  }
  fragColor = vec4(toDisplay(color), base.a);
}
)";

// Positions are pixels with the origin at the bottom left and y rising: on a 1920x1080 screen, (0,
// 0) maps to (-1, -1) and (960, 540) to the centre.
const char* uiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* uiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Positions are already in clip space, so a quad from -1 to 1 covers the target and its texture
// coordinates run from 0 to 1.
const char* postVertex = R"(
layout(location = 0) in vec2 aPosition;
out vec2 vUv;
void main() {
  vUv = aPosition * 0.5 + 0.5;
  gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

const char* postFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform float uVignette;
uniform float uGrain;
uniform float uSaturation;
uniform float uContrast;
uniform float uExposure;
uniform vec3 uTint;
uniform float uSeed;
uniform vec2 uSize;
layout(location = 0) out vec4 fragColor;
float hash(vec2 p) {
  p = fract(p * vec2(443.897, 441.423) + uSeed);
  p += dot(p, p.yx + 19.19);
  return fract((p.x + p.y) * p.x);
}
void main() {
  vec3 c = texture(uTexture, vUv).rgb * uExposure;
  float grey = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(vec3(grey), c, uSaturation);
  c = (c - 0.5) * uContrast + 0.5;
  c *= uTint;
  vec2 centred = vUv - 0.5;
  float v = 1.0 - uVignette * smoothstep(0.2, 0.75, length(centred * vec2(1.0, uSize.y / uSize.x) * 1.6));
  c *= v;
  c += (hash(floor(vUv * uSize)) - 0.5) * uGrain;
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

GLuint compile(const GlApi& gl, GLenum stage, const char* body, std::string& error) {
  const char* header = gl.flavour == GlFlavour::Es30 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                                     : "#version 330 core\n";
  // The header goes in as a separate first string because #version must come before any other
  // code; the null lengths below mean both strings are zero-terminated.
  const char* parts[2] = {header, body};
  GLuint s = gl.createShader(stage);
  gl.shaderSource(s, 2, parts, nullptr);
  gl.compileShader(s);
  GLint ok = 0;
  gl.getShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    gl.getShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte is kept, so the log reads as an empty string when the driver
    // reports no length.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    gl.getShaderInfoLog(s, length, nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    gl.deleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint buildProgram(const GlApi& gl, ShaderKind kind, std::string& error) {
  const char* vs = kind == ShaderKind::Scene ? sceneVertex : kind == ShaderKind::Ui ? uiVertex : postVertex;
  const char* fs = kind == ShaderKind::Scene ? sceneFragment : kind == ShaderKind::Ui ? uiFragment : postFragment;
  GLuint v = compile(gl, GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = compile(gl, GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    gl.deleteShader(v);
    return 0;
  }
  GLuint p = gl.createProgram();
  gl.attachShader(p, v);
  gl.attachShader(p, f);
  gl.linkProgram(p);
  // Attached shaders are only marked for deletion here and go away with the program, so neither
  // outcome of the link has to free them.
  gl.deleteShader(v);
  gl.deleteShader(f);
  GLint ok = 0;
  gl.getProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    gl.getProgramiv(p, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    gl.getProgramInfoLog(p, length, nullptr, log.data());
    error = std::string("link: ") + log.data();
    gl.deleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace engine::render
