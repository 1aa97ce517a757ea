#pragma once

// Marks an operation a remote peer may call by name: the match state holder lists such operations
// in its message table tagged with this type.
struct SomeRPC {};
