/*
 * Starts programs with posix_spawn and returns SpawnedProcess handles that poll or wait for their
 * exit. The launcher and every handle share an Orphans list through shared_ptr, so either may be
 * destroyed first. A handle dropped before its child ended pushes the pid there, and reapFinished,
 * run at each start and from the event loop, collects those with non-blocking waitpid.
 */
#include "platform/posix/ProcessLauncher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace vx::platform::posix {

struct ProcessLauncher::Orphans {
  std::vector<pid_t> pids;
};

namespace {

// e.g. exit(3) gives 3 and death by SIGKILL (9) gives 137.
int exitStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

class SpawnedProcess final : public ChildProcess {
 public:
  SpawnedProcess(pid_t pid, std::shared_ptr<ProcessLauncher::Orphans> orphans)
      : pid_(pid), orphans_(std::move(orphans)) {}
  ~SpawnedProcess() override {
    if (!ended_) orphans_->pids.push_back(pid_);
  }

  bool running() override {
    if (ended_) return false;
    int status = 0;
    // WNOHANG returns 0 while the child still runs, leaving ended_ false.
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_)
      finish(status);
    else if (r < 0 && errno != EINTR)
      finish(-1);  // not our child any more
    return !ended_;
  }

  // Blocks until the child is collected, retrying on EINTR; any other error ends with code -1.
  int wait() override {
    while (!ended_) {
      int status = 0;
      pid_t r = ::waitpid(pid_, &status, 0);
      if (r == pid_)
        finish(status);
      else if (r < 0 && errno != EINTR)
        finish(-1);
    }
    return code_;
  }

  void kill() {
    // No signal once this handle has reaped the child, since its pid may then be reused.
    if (!ended_) ::kill(pid_, SIGKILL);
  }

 private:
  void finish(int status) {
    ended_ = true;
    // -1 marks a child whose status could not be collected.
    code_ = status == -1 ? -1 : exitStatus(status);
  }
  pid_t pid_;
  bool ended_ = false;
  int code_ = -1;
  std::shared_ptr<ProcessLauncher::Orphans> orphans_;
};

}  // namespace

void killProcess(ChildProcess& child) {
  if (auto* spawned = dynamic_cast<SpawnedProcess*>(&child)) spawned->kill();
}

ProcessLauncher::ProcessLauncher() : orphans_(std::make_shared<Orphans>()) {}
ProcessLauncher::~ProcessLauncher() = default;

std::unique_ptr<ChildProcess> ProcessLauncher::start(const std::string& program,
                                                     const std::vector<std::string>& arguments,
                                                     const std::string& workingDirectory) {
  // Reaping here keeps the orphan list short even without event-loop calls.
  reapFinished();
  if (program.empty()) return nullptr;
  std::vector<char*> argv;
  // Two extra slots: the program name and the terminating null.
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return nullptr;
  if (!workingDirectory.empty() &&
      posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str()) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return nullptr;
  }
  pid_t pid = 0;
  // glibc's posix_spawn reports a failed exec (missing program, bad directory) as
  // its result, so a false return here is a real "could not start".
  int result = program.find('/') == std::string::npos
                   ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ)
                   : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // On failure no child exists, so nothing needs reaping.
  if (result != 0) return nullptr;
  return std::make_unique<SpawnedProcess>(pid, orphans_);
}

void ProcessLauncher::reapFinished() {
  auto& pids = orphans_->pids;
  // Drops pids now collected or no longer our children (ECHILD); a still running one stays for the
  // next call.
  pids.erase(std::remove_if(pids.begin(), pids.end(),
                            [](pid_t pid) {
                              int status = 0;
                              pid_t r = ::waitpid(pid, &status, WNOHANG);
                              return r == pid || (r < 0 && errno == ECHILD);
                            }),
             pids.end());
}

}  // namespace vx::platform::posix
