// A class whose constant pool holds no string constants.
public class Plain {
    int count;

    int next() { return ++count; }
}
