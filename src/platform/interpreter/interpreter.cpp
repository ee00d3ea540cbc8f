// The command interpreter of the machine.
