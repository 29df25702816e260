/*
 * Returns the painted picture for a texture description, painting only when no stored one has the
 * same content. The pointer lookup confirms a remembered identity or falls back to the content
 * lookup, whose map owns the entries. Both advance clock_, so idleness is measured in lookups, not
 * time. Entry pointers survive insertions because each entry has its own allocation, but Prune and
 * Clear can destroy them.
 */
#include "engine/render/TextureCache.h"

#include "engine/render/TexturePainter.h"

namespace engine {
namespace {

// Compares colours exactly, while the content key rounds them, so a tiny colour edit fails here
// yet can still lead to the same entry without a repaint.
bool SameLook(const Texture& a, const Texture& b) {
    return a.pattern == b.pattern && a.colours == b.colours && a.glyph == b.glyph;
}

}  // namespace

TextureCache::Entry* TextureCache::Get(const Texture& texture) {
    ++clock_;
    std::string key = TexturePainter::ContentKey(texture);
    auto it = content_.find(key);
    if (it == content_.end()) {
        auto entry = std::make_unique<Entry>();
        entry->key = key;
        entry->image = TexturePainter::Paint(texture);
        ++paints_;
        it = content_.emplace(std::move(key), std::move(entry)).first;
    }
    it->second->lastUsed = clock_;
    return it->second.get();
}

TextureCache::Entry* TextureCache::Get(const TextureRef& texture) {
    if (!texture) {
        return nullptr;
    }
    auto it = identities_.find(texture.get());
    if (it != identities_.end()) {
        Identity& id = it->second;
        // Same object (not a new one at a recycled address) that still looks the same.
        if (id.texture.lock() == texture && SameLook(id.snapshot, *texture) &&
            id.entry != nullptr) {
            id.entry->lastUsed = ++clock_;
            return id.entry;
        }
    }
    Entry* entry = Get(*texture);
    // Replaces any stale record for this address. The weak reference does not keep the texture
    // alive.
    identities_[texture.get()] = Identity{texture, *texture, entry};
    return entry;
}

std::vector<std::uint32_t> TextureCache::Prune(std::uint64_t maxIdleLookups) {
    for (auto it = identities_.begin(); it != identities_.end();) {
        it = it->second.texture.expired() ? identities_.erase(it) : std::next(it);
    }
    std::vector<std::uint32_t> freed;
    for (auto it = content_.begin(); it != content_.end();) {
        // With clock_ at 100 and a limit of 30, an entry last used at 70 stays and one last used
        // at 69 goes.
        if (clock_ - it->second->lastUsed > maxIdleLookups) {
            const Entry* gone = it->second.get();
            // Identities pointing at this entry must go first, since erasing it from content_
            // destroys it.
            for (auto id = identities_.begin(); id != identities_.end();) {
                id = id->second.entry == gone ? identities_.erase(id) : std::next(id);
            }
            if (gone->gpuTexture != 0) {
                freed.push_back(gone->gpuTexture);
            }
            it = content_.erase(it);
        } else {
            ++it;
        }
    }
    return freed;
}

std::vector<std::uint32_t> TextureCache::Clear() {
    std::vector<std::uint32_t> freed;
    for (const auto& [key, entry] : content_) {
        if (entry->gpuTexture != 0) {
            freed.push_back(entry->gpuTexture);
        }
    }
    content_.clear();
    identities_.clear();
    return freed;
}

}  // namespace engine
