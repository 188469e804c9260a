namespace Corvane {}
