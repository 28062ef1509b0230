#include "platform/db/SharedMutexes.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>

// The process's own definitions of these functions come before the C library's for every library
// it loads, the engine among them (the program exports them, see CMakeLists.txt). Each one calls the
// C library's and adds only what a mutex shared between processes needs.

namespace {

using MutexInit = int (*)(pthread_mutex_t*, const pthread_mutexattr_t*);
using MutexLock = int (*)(pthread_mutex_t*);
using CondWait = int (*)(pthread_cond_t*, pthread_mutex_t*);
using CondTimedWait = int (*)(pthread_cond_t*, pthread_mutex_t*, const struct timespec*);

template <class F> F next(const char* name) noexcept {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

struct Next {
    MutexInit init = next<MutexInit>("pthread_mutex_init");
    MutexLock lock = next<MutexLock>("pthread_mutex_lock");
    MutexLock tryLock = next<MutexLock>("pthread_mutex_trylock");
    CondWait wait = next<CondWait>("pthread_cond_wait");
    CondTimedWait timedWait = next<CondTimedWait>("pthread_cond_timedwait");
};

const Next& c() noexcept {
    static const Next functions;
    return functions;
}

// A mutex taken from a holder that died: what it guarded is the caller's to mend, as the engine
// does with its lock table; the mutex is made usable again and counts as taken.
int taken(pthread_mutex_t* mutex, int result) noexcept {
    if (result == EOWNERDEAD) {
        pthread_mutex_consistent(mutex);
        return 0;
    }
    return result;
}

} // namespace

extern "C" {

int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t* attributes) {
    int shared = PTHREAD_PROCESS_PRIVATE;
    if (attributes && pthread_mutexattr_getpshared(attributes, &shared) == 0 && shared == PTHREAD_PROCESS_SHARED) {
        pthread_mutexattr_t robust = *attributes;
        if (pthread_mutexattr_setrobust(&robust, PTHREAD_MUTEX_ROBUST) == 0)
            return c().init(mutex, &robust);
    }
    return c().init(mutex, attributes);
}

int pthread_mutex_lock(pthread_mutex_t* mutex) {
    return taken(mutex, c().lock(mutex));
}

int pthread_mutex_trylock(pthread_mutex_t* mutex) {
    return taken(mutex, c().tryLock(mutex));
}

int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex) {
    return taken(mutex, c().wait(condition, mutex));
}

int pthread_cond_timedwait(pthread_cond_t* condition, pthread_mutex_t* mutex, const struct timespec* until) {
    return taken(mutex, c().timedWait(condition, mutex, until));
}

} // extern "C"

namespace db {

bool sharedMutexesRecover() noexcept {
    // What the engine finds when it asks for the function: this process's own, or the C library's.
    return dlsym(RTLD_DEFAULT, "pthread_mutex_init") == reinterpret_cast<void*>(&pthread_mutex_init);
}

} // namespace db
