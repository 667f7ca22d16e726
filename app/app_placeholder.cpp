// The translator: strings, side file and session live beside this file.
