#pragma once
// Painted pictures, found first by the identity of the engine::Texture (a shared pointer the
// game keeps: one lookup per frame, no key built) and then by content (two descriptions that
// look the same share one image and one GPU texture). A description changed in place is noticed
// and repainted. CPU only, so it works without a display; the renderer keeps its GPU handle in
// each entry and, once the texels are uploaded, empties the entry's picture to save memory.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/render/Bitmap.h"

namespace engine {

class TextureCache {
public:
    struct Entry {
        std::string key;
        Bitmap image;                  // empty (pixels only) once uploaded
        std::uint32_t gpuTexture = 0;  // set by the renderer once uploaded
        std::uint64_t lastUsed = 0;
    };

    // The painted picture for texture, never null for a non-null texture.
    Entry* Get(const TextureRef& texture);
    Entry* Get(const Texture& texture);  // by content only

    // Forgets identities whose texture is gone, and pictures unused for maxIdleLookups
    // lookups; returns the GPU handles of the pictures dropped so the caller can free them.
    std::vector<std::uint32_t> Prune(std::uint64_t maxIdleLookups);
    // Drops everything; returns the GPU handles.
    std::vector<std::uint32_t> Clear();

    std::size_t contentCount() const { return content_.size(); }
    std::size_t identityCount() const { return identities_.size(); }
    // How many times a picture was actually painted (a cache miss).
    std::uint64_t paintCount() const { return paints_; }

private:
    struct Identity {
        std::weak_ptr<Texture> texture;
        Texture snapshot;  // what it looked like when painted, to notice in-place edits
        Entry* entry = nullptr;
    };

    std::unordered_map<std::string, std::unique_ptr<Entry>> content_;
    std::unordered_map<const Texture*, Identity> identities_;
    std::uint64_t clock_ = 0;
    std::uint64_t paints_ = 0;
};

}  // namespace engine
