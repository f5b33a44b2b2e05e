#pragma once
// The program's life from the process entry to its exit.

#include <exception>

// The process entry: runs the program and ends the process with its status.
[[noreturn]] void ProcessEntry(int argc, char **argv, char **envp);
// The whole life of the program; returns the exit status. The arguments
// and the environment are not read.
int RunProgram(int argc, char **argv, char **envp);

void DefineAllClasses();
void Main();
void StartApplication();
void CreateAppObject();
void DefaultWindowCallback();
void OpenDefaultWindow();
std::exception_ptr ExceptionHelper(void (*routine)(void *), void *arg);
void ReleaseModuleGlobals();

// Start-up announces each step here, so a test can see their order.
using StartupObserver = void (*)(const char *step);
void SetStartupObserver(StartupObserver observer);
void StartupStep(const char *step);
