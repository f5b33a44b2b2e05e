// The help, About, self-test and update windows live here.
