#include "engine/core/call_chain.h"

#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

struct Link {
  const void* target;
  std::string_view operation;
};

struct Chain {
  std::vector<Link> links;  // the open calls, outermost first
  // While unwinding: calls are refused until the chain is back to this many links.
  std::size_t unwindTo = 0;
  bool unwinding = false;
};

thread_local Chain chain;

}  // namespace

ChainedCall::ChainedCall(const void* target, std::string_view operation) {
  if (chain.unwinding) {
    state_ = State::Refused;
    return;
  }
  if (chain.links.size() >= static_cast<std::size_t>(maxCallChain)) {
    // The loop begins at the outermost open call with the same target and operation; without
    // one (a long chain of different calls) the whole chain is unwound.
    std::size_t begin = 0;
    for (std::size_t i = 0; i < chain.links.size(); ++i)
      if (chain.links[i].target == target && chain.links[i].operation == operation) {
        begin = i;
        break;
      }
    chain.unwinding = true;
    chain.unwindTo = begin;
    state_ = State::TooDeep;
    return;
  }
  chain.links.push_back(Link{target, operation});
}

ChainedCall::~ChainedCall() {
  if (state_ != State::Runs) return;
  chain.links.pop_back();
  if (chain.unwinding && chain.links.size() <= chain.unwindTo) chain.unwinding = false;
}

int ChainedCall::depth() { return static_cast<int>(chain.links.size()); }

void ChainedCall::reportTooDeep(const std::string& call) {
  log::error(call + ": calls nest more than " + std::to_string(maxCallChain) +
             " deep, so the scene data holds a loop (a call that leads back to itself); the "
             "chain of calls is stopped here");
}

}  // namespace engine
