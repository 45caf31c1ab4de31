#pragma once

// Registers the resource text compiled into the program in the in-memory file system and loads
// it into the global resource object. Call once, after wxXmlResource::InitAllHandlers and
// before any window loads an object of it.
void InitXmlResource();
