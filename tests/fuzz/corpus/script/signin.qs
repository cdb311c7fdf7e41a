seed 7
key Enter
click 320 257
text Иван Petrov
key Enter
text pass1
key Enter x3
wait 250
shot a.png
