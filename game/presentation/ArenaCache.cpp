/*
 * Holds finished stand and crowd meshes in one process-wide map, keyed by the bytes they are built
 * from. Prepare stores a future before its worker is done, so a later Get with an equal key waits
 * on that build instead of starting a second. Get builds on the calling thread when the key is
 * absent. A reference from Get dangles once Clear has dropped its entry.
 */
#include "game/presentation/ArenaCache.h"

#include <atomic>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

// The seed of the crowd's own generator: the same spectators in the same seats every match.
constexpr unsigned kCrowdSeed = 1234;

using Built = std::shared_future<std::shared_ptr<const ArenaSeats>>;

struct Store {
    std::mutex mutex;
    std::map<std::string, Built> seats;
};
Store& TheStore() {
    static Store store;
    return store;
}
std::atomic<int> gBuilds{0};

void Put(std::string& key, const void* data, std::size_t size) {
    key.append(static_cast<const char*>(data), size);
}

// Everything the meshes are made from, byte for byte.
std::string KeyOf(const ArenaCache::Ask& a) {
    // Any further field that Stands or Crowd comes to read must join the key, or two arenas
    // differing only in that field would share one mesh.
    std::string key;
    const ArenaSize& s = a.size;
    for (const float f : {s.length, s.width, s.wallHeight, s.wallThickness, s.goalMouthWidth,
                          s.goalHeight, s.goalDepth, s.postThickness, a.density}) {
        Put(key, &f, sizeof f);
    }
    Put(key, &a.colours.stand, sizeof a.colours.stand);
    for (const engine::Colour& c : a.colours.seats) {
        Put(key, &c, sizeof c);
    }
    key.push_back(a.benches ? 'b' : 's');
    return key;
}

std::shared_ptr<const ArenaSeats> Build(const ArenaCache::Ask& a) {
    auto seats = std::make_shared<ArenaSeats>();
    seats->stands = ArenaMeshes::Stands(a.size, a.colours, a.benches);
    seats->crowd = ArenaMeshes::Crowd(a.size, a.density, kCrowdSeed, a.colours.seats);
    ++gBuilds;
    return seats;
}

}  // namespace

void ArenaCache::Prepare(const Ask& ask) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    std::string key = KeyOf(ask);
    if (!store.seats.contains(key)) {
        // The mutex covers both the lookup and the insert, so two callers with one key cannot both
        // start a build.
        store.seats.emplace(std::move(key), std::async(std::launch::async, Build, ask).share());
    }
}

const ArenaSeats& ArenaCache::Get(const Ask& ask) {
    Built built;
    {
        Store& store = TheStore();
        std::lock_guard lock(store.mutex);
        std::string key = KeyOf(ask);
        auto it = store.seats.find(key);
        if (it == store.seats.end()) {
            std::promise<std::shared_ptr<const ArenaSeats>> here;
            here.set_value(Build(ask));
            it = store.seats.emplace(std::move(key), here.get_future().share()).first;
        }
        // Copied out so that the wait below happens without the mutex.
        built = it->second;
    }
    // The store keeps its copy of the future, so what it holds outlives this reference.
    return *built.get();
}

void ArenaCache::Clear() {
    Store& store = TheStore();
    std::map<std::string, Built> seats;
    {
        std::lock_guard lock(store.mutex);
        // Taking the map out under the lock lets the waiting happen outside it.
        seats.swap(store.seats);
    }
    for (auto& [key, built] : seats) {
        built.wait();
    }
}

int ArenaCache::builds() {
    return gBuilds.load();
}
